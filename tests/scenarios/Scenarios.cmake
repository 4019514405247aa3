# The window scenarios, written once against WindowDriver.h and compiled into each toolkit's window
# tests, which give them ToolkitWindowTest.h (the toolkit's window fixture) and the driver over it.
set(PIMALORVESTA_WINDOW_SCENARIOS
    ${CMAKE_CURRENT_LIST_DIR}/ScenarioTest.h
    ${CMAKE_CURRENT_LIST_DIR}/WindowDriver.h
    ${CMAKE_CURRENT_LIST_DIR}/WindowDriver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LogbookWindowScenario.h
    ${CMAKE_CURRENT_LIST_DIR}/MainWindowScenario.h
    ${CMAKE_CURRENT_LIST_DIR}/FlightMapTrackScenario.h
    ${CMAKE_CURRENT_LIST_DIR}/FlightMapTrackScenarios.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FlightPlanWindowScenarios.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FlownLogbookScenarios.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LogbookWindowScenarios.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainWindowScenarios.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportWindowScenarios.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SimulatorWindowScenarios.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportWindowScenario.h
)
