brn_add_test(test_preferences_core SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_preferences_core.cpp)
brn_add_test(test_preferences_windows UI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_preferences_windows.cpp)
