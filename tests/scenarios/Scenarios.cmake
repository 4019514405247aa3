# The window scenarios, written once against WindowDriver.h and compiled into each toolkit's window
# tests, which give them ScenarioFixture.h (the toolkit's driver over its window fixture).
set(PIMALORVESTA_WINDOW_SCENARIOS
    ${CMAKE_CURRENT_LIST_DIR}/WindowDriver.h
    ${CMAKE_CURRENT_LIST_DIR}/WindowDriver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainWindowScenario.h
    ${CMAKE_CURRENT_LIST_DIR}/FlightPlanWindowScenarios.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LogbookWindowScenarios.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainWindowScenarios.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportWindowScenarios.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SimulatorWindowScenarios.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportWindowScenario.h
)
