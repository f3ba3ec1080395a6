brn_add_test(test_commandline SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_commandline.cpp)
brn_add_test(test_startup_files SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_startup_files.cpp)
# A run writing its own file where files have names from the start.
add_dependencies(test_startup_files brn_fail_tmpfile)
target_compile_definitions(test_startup_files PRIVATE BRN_FAIL_TMPFILE="$<TARGET_FILE:brn_fail_tmpfile>")
brn_add_test(test_startup_dispatch SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_startup_dispatch.cpp)
brn_add_test(test_startup_windows UI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_startup_windows.cpp)

# The built program in a real X session (a virtual display), not only offscreen.
add_test(NAME test_real_window COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/real_window.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_real_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)

# A damaged lock file keeps neither the built program nor the user from starting it.
add_test(NAME test_damaged_lock COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/damaged_lock.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_damaged_lock PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 200)

# Every way of ending the program ends its process, with and without a window manager.
add_test(NAME test_real_exit COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/real_exit.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_real_exit PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)

# One click on the entrance dialog's second tab chooses it, with and without a window manager.
add_test(NAME test_entrance_tab COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/entrance_tab.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_entrance_tab PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240)

# Start-up windows in a virtual X display without a window manager.
brn_add_test(test_startup_x11 UI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_startup_x11.cpp)
add_test(NAME test_startup_x11_display
  COMMAND bash -c "command -v xvfb-run >/dev/null || exit 77; exec xvfb-run -a -n \"\${BRN_FIRST_DISPLAY:-99}\" \"$0\" -platform xcb" $<TARGET_FILE:test_startup_x11>)
set_tests_properties(test_startup_x11_display PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120
  ENVIRONMENT "QT_QPA_PLATFORM=xcb;LC_ALL=C.UTF-8")

# A second run on the same program folder is refused whoever starts it: the built program twice.
add_test(NAME test_second_run COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/second_run.sh $<TARGET_FILE_DIR:brandolin3>
  $<TARGET_FILE:brn_fail_flock>)
set_tests_properties(test_second_run PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 450)

# Preloaded to stand for a file system where flock fails (ENOLCK) on the lock file.
add_library(brn_fail_flock MODULE ${CMAKE_CURRENT_LIST_DIR}/fail_flock.cpp)
target_link_libraries(brn_fail_flock PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(test_startup_files brn_fail_flock)
target_compile_definitions(test_startup_files PRIVATE BRN_FAIL_FLOCK="$<TARGET_FILE:brn_fail_flock>")

# Links and files another user plants at the program's own names in a shared program
# folder harm none of the user's files: the built program run as two users.
add_test(NAME test_planted_links COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/planted_links.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_planted_links PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 650)

# Preloaded to stand for a file system that keeps no locks on folders (ENOLCK on every folder).
add_library(brn_fail_folder_flock MODULE ${CMAKE_CURRENT_LIST_DIR}/fail_flock.cpp)
target_compile_definitions(brn_fail_folder_flock PRIVATE BRN_FAIL_ON_FOLDERS)
target_link_libraries(brn_fail_folder_flock PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(test_startup_files brn_fail_folder_flock)
target_compile_definitions(test_startup_files PRIVATE BRN_FAIL_FOLDER_FLOCK="$<TARGET_FILE:brn_fail_folder_flock>")

# A run keeps its program folder after its lock file was deleted, and where the folder
# cannot be locked it says so and keeps its work: the built program twice.
add_test(NAME test_lost_lock COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/lost_lock.sh $<TARGET_FILE_DIR:brandolin3>
  $<TARGET_FILE:brn_fail_folder_flock>)
set_tests_properties(test_lost_lock PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 450)

# A killed run's private copy in the temporary folder is removed by the next run, a live
# run's stays, and so do the user's own folders of such names: the built program, killed
# with SIGKILL.
add_test(NAME test_killed_run_leftovers COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/killed_run_leftovers.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_killed_run_leftovers PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

# A working copy made unreadable, deleted or replaced while the built program runs as a
# user loses none of what was typed, before or after: each reaches the saved file.
add_test(NAME test_lost_working_copy COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/lost_working_copy.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_lost_working_copy PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
