set(BRN_INVENTORY_FIXTURES ${CMAKE_CURRENT_LIST_DIR}/InventoryFixtures.h ${CMAKE_CURRENT_LIST_DIR}/InventoryFixtures.cpp)
brn_add_test(test_inventory_dialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_inventory_dialogs.cpp)
brn_add_test(test_family_file_list SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_family_file_list.cpp ${BRN_INVENTORY_FIXTURES})
brn_add_test(test_plot_grid_columns SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_plot_grid_columns.cpp)
brn_add_test(test_inventory_lifecycle SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_inventory_lifecycle.cpp ${BRN_INVENTORY_FIXTURES})
# Stored dates opened and saved on day-first desktops: Qt takes the locale from LC_ALL itself.
foreach(desktop de_DE en_GB)
  add_test(NAME test_inventory_lifecycle_${desktop} COMMAND test_inventory_lifecycle storedDateKeepsItsDay)
  set_tests_properties(test_inventory_lifecycle_${desktop} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=${desktop}.UTF-8" TIMEOUT 300)
endforeach()

# The crash test kills a child that saves, at chosen moments of the save.
add_executable(save_crash_child ${CMAKE_CURRENT_LIST_DIR}/save_crash_child.cpp)
target_link_libraries(save_crash_child PRIVATE brn_test_support)
set_target_properties(save_crash_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
brn_add_test(test_save_crash SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_save_crash.cpp ${BRN_INVENTORY_FIXTURES})
target_compile_definitions(test_save_crash PRIVATE BRN_SAVE_CRASH_CHILD="$<TARGET_FILE:save_crash_child>")
add_dependencies(test_save_crash save_crash_child)
brn_add_test(test_damaged_inventory SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_damaged_inventory.cpp ${BRN_INVENTORY_FIXTURES})
brn_add_test(test_shared_inventory SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_shared_inventory.cpp ${BRN_INVENTORY_FIXTURES}
  ${CMAKE_CURRENT_LIST_DIR}/../conversion/OlderInventories.h ${CMAKE_CURRENT_LIST_DIR}/../conversion/OlderInventories.cpp)

# Preloaded into a saving run: it stops just after its rename, so that a test can act then.
add_library(brn_stop_after_rename MODULE ${CMAKE_CURRENT_LIST_DIR}/stop_after_rename.cpp)
target_link_libraries(brn_stop_after_rename PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(test_shared_inventory brn_stop_after_rename)
target_compile_definitions(test_shared_inventory PRIVATE BRN_STOP_AFTER_RENAME="$<TARGET_FILE:brn_stop_after_rename>")

# Preloaded into a saving run: a file system without unnamed temporary files.
add_library(brn_fail_tmpfile MODULE ${CMAKE_CURRENT_LIST_DIR}/fail_tmpfile.cpp)
target_link_libraries(brn_fail_tmpfile PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(test_save_crash brn_fail_tmpfile)
target_compile_definitions(test_save_crash PRIVATE BRN_FAIL_TMPFILE="$<TARGET_FILE:brn_fail_tmpfile>")
brn_add_test(test_planted_beside_inventory SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_planted_beside_inventory.cpp ${BRN_INVENTORY_FIXTURES}
  ${CMAKE_CURRENT_LIST_DIR}/../conversion/OlderInventories.h ${CMAKE_CURRENT_LIST_DIR}/../conversion/OlderInventories.cpp)

# Preloaded into a saving run: killed or stopped between writing its copy and the rename.
add_library(brn_signal_before_rename MODULE ${CMAKE_CURRENT_LIST_DIR}/signal_before_rename.cpp)
target_link_libraries(brn_signal_before_rename PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(test_save_crash brn_signal_before_rename)
target_compile_definitions(test_save_crash PRIVATE BRN_SIGNAL_BEFORE_RENAME="$<TARGET_FILE:brn_signal_before_rename>")
