set(BRN_INVENTORY_FIXTURES ${CMAKE_CURRENT_LIST_DIR}/InventoryFixtures.h ${CMAKE_CURRENT_LIST_DIR}/InventoryFixtures.cpp)
brn_add_test(test_inventory_dialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_inventory_dialogs.cpp)
brn_add_test(test_family_file_list SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_family_file_list.cpp ${BRN_INVENTORY_FIXTURES})
brn_add_test(test_plot_grid_columns SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_plot_grid_columns.cpp)
brn_add_test(test_inventory_lifecycle SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_inventory_lifecycle.cpp ${BRN_INVENTORY_FIXTURES})

# The crash test kills a child that saves, at chosen moments of the save.
add_executable(save_crash_child ${CMAKE_CURRENT_LIST_DIR}/save_crash_child.cpp)
target_link_libraries(save_crash_child PRIVATE brn_test_support)
set_target_properties(save_crash_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
brn_add_test(test_save_crash SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_save_crash.cpp ${BRN_INVENTORY_FIXTURES})
target_compile_definitions(test_save_crash PRIVATE BRN_SAVE_CRASH_CHILD="$<TARGET_FILE:save_crash_child>")
add_dependencies(test_save_crash save_crash_child)
brn_add_test(test_damaged_inventory SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_damaged_inventory.cpp ${BRN_INVENTORY_FIXTURES})
