brn_add_test(test_mainwin_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_mainwin_rules.cpp)
# The date box's reading under German and British desktops: Qt takes the locale from LC_ALL itself.
add_test(NAME test_mainwin_rules_de_DE COMMAND test_mainwin_rules datesOfTheDesktop)
set_tests_properties(test_mainwin_rules_de_DE PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=de_DE.UTF-8" TIMEOUT 300)
add_test(NAME test_mainwin_rules_en_GB COMMAND test_mainwin_rules datesOfTheDesktop)
set_tests_properties(test_mainwin_rules_en_GB PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=en_GB.UTF-8" TIMEOUT 300)
brn_add_test(test_mainwin_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_mainwin_layout.cpp)
brn_add_test(test_mainwindow UI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_mainwindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowFixture.h ${CMAKE_CURRENT_LIST_DIR}/MainWindowFixture.cpp)

# The real main window in a virtual X display without a window manager, driven by xdotool.
brn_add_test(test_mainwin_x11 UI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_mainwin_x11.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowFixture.h ${CMAKE_CURRENT_LIST_DIR}/MainWindowFixture.cpp)
# What the screen shows is looked at when the calculation writes its first result.
target_link_libraries(test_mainwin_x11 PRIVATE SQLite::SQLite3)
add_test(NAME test_mainwin_x11_display
  COMMAND bash -c "command -v xvfb-run >/dev/null || exit 77; exec xvfb-run -a -n \"\${BRN_FIRST_DISPLAY:-99}\" -s '-screen 0 1600x1200x24' \"$0\" -platform xcb" $<TARGET_FILE:test_mainwin_x11>)
set_tests_properties(test_mainwin_x11_display PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
  ENVIRONMENT "QT_QPA_PLATFORM=xcb;LC_ALL=C.UTF-8")

# Help > Web Based Support with an opener that finds no browser, in a virtual X display.
brn_add_test(test_mainwin_help UI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_mainwin_help.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowFixture.h ${CMAKE_CURRENT_LIST_DIR}/MainWindowFixture.cpp)
add_test(NAME test_mainwin_help_display
  COMMAND bash -c "command -v xvfb-run >/dev/null || exit 77; exec xvfb-run -a -n \"\${BRN_FIRST_DISPLAY:-99}\" \"$0\" -platform xcb" $<TARGET_FILE:test_mainwin_help>)
set_tests_properties(test_mainwin_help_display PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
  ENVIRONMENT "QT_QPA_PLATFORM=xcb;LC_ALL=C.UTF-8")

# The progress and preview windows of the reports the main window runs.
brn_add_test(test_report_windows UI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_report_windows.cpp)
# The preview shown maximised on a 1024 x 768 X display with no window manager to maximise it.
add_test(NAME test_report_windows_display
  COMMAND bash -c "command -v xvfb-run >/dev/null || exit 77; exec xvfb-run -a -n \"\${BRN_FIRST_DISPLAY:-99}\" -s '-screen 0 1024x768x24' \"$0\" -platform xcb maximisedPreviewStaysOnTheScreen" $<TARGET_FILE:test_report_windows>)
set_tests_properties(test_report_windows_display PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
  ENVIRONMENT "QT_QPA_PLATFORM=xcb;LC_ALL=C.UTF-8")

# Every window of the built program, frame included, within a laptop's screen and a 2x one,
# with openbox and without a window manager.
add_test(NAME test_windows_on_screen COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/windows_on_screen.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_windows_on_screen PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1500)

# The boxes above the grids in the built program's window, with openbox and without a window
# manager: pastes by the right-button menu and the middle button, and dates typed on
# day-first desktops, read back from the saved inventory.
add_test(NAME test_entry_real_window COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/entry_real_window.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_entry_real_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)

# After a calculation, the plot commands in the built program's window act on the plot the
# user sees, with openbox and without a window manager, read back from the saved inventory.
add_test(NAME test_current_plot_real_window COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/current_plot_real_window.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_current_plot_real_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)

# Numbers and dates as typed in the built program's window, under German, British and US
# desktops, with openbox and without a window manager: stored month-first dates keep their
# day, decimal commas and refused separators, Delete in open grid cells, read back from the
# saved inventory.
add_test(NAME test_typed_numbers_real_window COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/typed_numbers_real_window.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_typed_numbers_real_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1500)

# A failed File > Open leaves the inventory open before it usable in the built program's
# window, with openbox and without a window manager: Ctrl+S afterwards, read back with sqlite3.
add_test(NAME test_failed_open_real_window COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/failed_open_real_window.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_failed_open_real_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)

# The keyboard comes back to the main window when its message box closes, with openbox and
# without a window manager: Ctrl+S after answering, read back with sqlite3.
add_test(NAME test_focus_after_message_real_window COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/focus_after_message_real_window.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_focus_after_message_real_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
