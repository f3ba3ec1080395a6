brn_add_test(test_commands_file SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_commands_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandFixture.h ${CMAKE_CURRENT_LIST_DIR}/CommandFixture.cpp)
brn_add_test(test_commands_calc SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_commands_calc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandFixture.h ${CMAKE_CURRENT_LIST_DIR}/CommandFixture.cpp)
brn_add_test(test_scenario UI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_scenario.cpp)
brn_add_test(test_main_commands UI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_main_commands.cpp)
# Every species the composition lists offer, calculated over the shipped lookup.
brn_add_test(test_composition_species UI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_composition_species.cpp)
# Numbers another tool stored, as the calculation reads them and the window shows them.
brn_add_test(test_numbers_read SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_numbers_read.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandFixture.h ${CMAKE_CURRENT_LIST_DIR}/CommandFixture.cpp)
