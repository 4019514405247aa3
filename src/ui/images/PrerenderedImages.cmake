# The artwork is drawn from SVG here, at build time, into pictures of exactly the sizes the windows
# show: drawing the SVGs at every start (the background's text layout above all) cost the program a
# large share of its start, and the SVG module is then not loaded at all.
#
# pimalorvesta_prerendered_images(<qrc variable>) writes images.qrc into the build folder, with one
# rule per picture, and returns its path; the pictures are listed under the /images prefix.
find_program(PIMALORVESTA_RSVG_CONVERT rsvg-convert)
if(NOT PIMALORVESTA_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert draws the windows' pictures; install librsvg2-bin (scripts/install-deps.sh does)")
endif()

function(pimalorvesta_prerendered_images qrc_variable)
    set(source_dir "${PROJECT_SOURCE_DIR}/src/ui/images")
    set(output_dir "${CMAKE_CURRENT_BINARY_DIR}/images")
    file(MAKE_DIRECTORY "${output_dir}")
    # picture name:source:width:height. The sizes are the controls' sizes: the main window's
    # picture control without background.bmp and the report window's logo. The icon keeps the sizes a
    # window manager shows in title bars, task bars and switchers; the menus' large icons come from
    # the installed icon theme.
    set(pictures
        "background.png:background.svg:800:600"
        "logo.png:logo.svg:129:129"
        "icon-16.png:icon.svg:16:16"
        "icon-24.png:icon.svg:24:24"
        "icon-32.png:icon.svg:32:32"
        "icon-48.png:icon.svg:48:48"
        "icon-64.png:icon.svg:64:64")
    set(entries "")
    foreach(entry IN LISTS pictures)
        string(REPLACE ":" ";" picture "${entry}")
        list(GET picture 0 name)
        list(GET picture 1 source)
        list(GET picture 2 width)
        list(GET picture 3 height)
        add_custom_command(OUTPUT "${output_dir}/${name}"
            COMMAND "${PIMALORVESTA_RSVG_CONVERT}" --width ${width} --height ${height} --format png
                --output "${output_dir}/${name}" "${source_dir}/${source}"
            DEPENDS "${source_dir}/${source}"
            COMMENT "Drawing ${name} from ${source}"
            VERBATIM)
        string(APPEND entries "        <file>${name}</file>\n")
    endforeach()
    set(qrc "${output_dir}/images.qrc")
    file(CONFIGURE OUTPUT "${qrc}" CONTENT
"<!DOCTYPE RCC>
<RCC version=\"1.0\">
    <qresource prefix=\"/images\">
@entries@    </qresource>
</RCC>
" @ONLY)
    set(${qrc_variable} "${qrc}" PARENT_SCOPE)
endfunction()
