brn_add_test(test_validation_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_validation_rules.cpp)
brn_add_test(test_validate_data UI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_validate_data.cpp)
brn_add_test(test_value_ranges SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_value_ranges.cpp)

# What Validate lists in the built program's window, with openbox and without a window
# manager: a text that is no number in an older inventory's plot (not its acres, a text that
# prints as it stands), a piece row typed without a species; Calculate refuses them, and the
# saved inventory keeps them.
add_test(NAME test_validate_real_window COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/validate_real_window.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_validate_real_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)

# Values another tool stored, read as the built program's window shows them, without a window
# manager: a percent stored after a no-break space, computed and kept as shown; pieces stored
# under a text PlotID, in plot 2's grid, calculation and loading report.
add_test(NAME test_numbers_read_real_window COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/numbers_read_real_window.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_numbers_read_real_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
