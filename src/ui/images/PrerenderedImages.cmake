# The artwork is drawn from its SVGs at build time into pictures of exactly the sizes the windows show,
# stored as raw pixels: drawing the SVGs at every start (the background's text layout above all) cost
# the program a large share of its start, and decoding a PNG of the background cost even more. The
# resources are not compressed, so the program's pixmaps share the pixels where the binary holds them.
#
# A display scaled by 1.5 or 2 shows the background and the logo from pictures drawn at 1.5 and 2 times
# their size ("background@2x.pixels"), so they stay sharp. Those are compressed: they are read only on
# such a display, where unpacking them costs less than drawing the SVGs would, and they keep the
# program file small.
#
# pimalorvesta_prerendered_images(<sources variable>) adds the rules and returns the generated
# resource sources to compile into the windows' library. The resources are registered as "images"
# and "scaled_images", both under the prefix /images.
find_package(Qt6 REQUIRED COMPONENTS Gui Svg)

add_executable(pimalorvesta_picture_baker "${CMAKE_CURRENT_LIST_DIR}/PictureBaker.cpp")
target_link_libraries(pimalorvesta_picture_baker PRIVATE Qt6::Gui Qt6::Svg pimalorvesta_config)

function(pimalorvesta_prerendered_images sources_variable)
    set(source_dir "${PROJECT_SOURCE_DIR}/src/ui/images")
    set(output_dir "${CMAKE_CURRENT_BINARY_DIR}/images")
    file(MAKE_DIRECTORY "${output_dir}")
    # name:source:width:height. The pictures are named by their role in the forms and drawn at their
    # controls' sizes, and again at 1.5 and 2 times, rounded up so a picture never falls short of its
    # control. The icon keeps the sizes up to 64, which a window manager shows in title bars, task bars
    # and switchers; menus take their large icons from the installed icon theme.
    set(pictures "")
    set(scaled_pictures "")
    foreach(entry IN LISTS PIMALORVESTA_PICTURES)
        string(REPLACE ":" ";" picture "${entry}")
        list(GET picture 0 role)
        list(GET picture 1 width)
        list(GET picture 2 height)
        math(EXPR width_15 "(${width} * 3 + 1) / 2")
        math(EXPR height_15 "(${height} * 3 + 1) / 2")
        math(EXPR width_2 "${width} * 2")
        math(EXPR height_2 "${height} * 2")
        list(APPEND pictures "${role}.pixels:${role}.svg:${width}:${height}")
        list(APPEND scaled_pictures "${role}@1.5x.pixels:${role}.svg:${width_15}:${height_15}"
             "${role}@2x.pixels:${role}.svg:${width_2}:${height_2}")
    endforeach()
    foreach(side IN LISTS PIMALORVESTA_ICON_SIZES)
        if(side LESS_EQUAL 64)
            list(APPEND pictures "icon-${side}.pixels:icon.svg:${side}:${side}")
        endif()
    endforeach()

    set(entries "")
    set(scaled_entries "")
    foreach(entry IN LISTS pictures scaled_pictures)
        string(REPLACE ":" ";" picture "${entry}")
        list(GET picture 0 name)
        list(GET picture 1 source)
        list(GET picture 2 width)
        list(GET picture 3 height)
        add_custom_command(OUTPUT "${output_dir}/${name}"
            COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen
                "$<TARGET_FILE:pimalorvesta_picture_baker>" "${source_dir}/${source}" ${width} ${height}
                "${output_dir}/${name}"
            DEPENDS "${source_dir}/${source}" pimalorvesta_picture_baker
            COMMENT "Drawing ${name} from ${source}"
            VERBATIM)
        if(name MATCHES "@")
            string(APPEND scaled_entries "        <file>${name}</file>\n")
        else()
            string(APPEND entries "        <file>${name}</file>\n")
        endif()
    endforeach()
    set(qrc "${output_dir}/images.qrc")
    file(CONFIGURE OUTPUT "${qrc}" CONTENT
"<!DOCTYPE RCC>
<RCC version=\"1.0\">
    <qresource prefix=\"/images\">
@entries@    </qresource>
</RCC>
" @ONLY)
    qt6_add_resources(resource_sources "${qrc}" OPTIONS --no-compress)
    set(scaled_qrc "${output_dir}/scaled_images.qrc")
    file(CONFIGURE OUTPUT "${scaled_qrc}" CONTENT
"<!DOCTYPE RCC>
<RCC version=\"1.0\">
    <qresource prefix=\"/images\">
@scaled_entries@    </qresource>
</RCC>
" @ONLY)
    # rcc's strongest compression: built once, unpacked only on a scaled display.
    qt6_add_resources(scaled_resource_sources "${scaled_qrc}" OPTIONS --compress 9 --threshold 0)
    set(${sources_variable} ${resource_sources} ${scaled_resource_sources} PARENT_SCOPE)
endfunction()
