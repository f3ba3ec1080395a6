set(BRN_IMPORT_FIXTURE ${CMAKE_CURRENT_LIST_DIR}/ImportFixture.h ${CMAKE_CURRENT_LIST_DIR}/ImportFixture.cpp)
brn_add_test(test_import_fields SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_import_fields.cpp)
brn_add_test(test_import_check SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_import_check.cpp ${BRN_IMPORT_FIXTURE})
brn_add_test(test_import_write SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_import_write.cpp ${BRN_IMPORT_FIXTURE})
brn_add_test(test_import_area SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_import_area.cpp ${BRN_IMPORT_FIXTURE})
# Dates in the file read day first on a British desktop: Qt takes the locale from LC_ALL.
add_test(NAME test_import_write_en_GB COMMAND test_import_write datesOfTheDesktop)
set_tests_properties(test_import_write_en_GB PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=en_GB.UTF-8" TIMEOUT 300)
# The question before the write names the date as stored, on a month-first and a day-first desktop.
foreach(desktop en_US de_DE)
  add_test(NAME test_import_write_${desktop} COMMAND test_import_write questionNamesTheStoredDate)
  set_tests_properties(test_import_write_${desktop} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=${desktop}.UTF-8" TIMEOUT 300)
endforeach()
brn_add_test(test_import_dialog SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_import_dialog.cpp ${BRN_IMPORT_FIXTURE} UI)
brn_add_test(test_import_window UI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_import_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../mainwin/MainWindowFixture.h ${CMAKE_CURRENT_LIST_DIR}/../mainwin/MainWindowFixture.cpp)

# Notes typed in the built program's notes window through File > Import, with openbox and
# without a window manager, read back from the notes window and from the saved inventory.
add_test(NAME test_import_notes_real_window COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/notes_real_window.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_import_notes_real_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)

# An import into the example through File > Import in the built program, with openbox and
# without a window manager: declined, refused, then added keeping and replacing the area's
# values, each time calculated, saved and read back with sqlite3.
add_test(NAME test_import_area_real_window COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/area_real_window.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_import_area_real_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)

# File > Import of a file from a Windows program into a new inventory in the built program,
# with openbox and without a window manager: a typed site is asked about and kept, a new
# inventory's own values (the organization preset too) are not, and the file's
# Windows-1252 punctuation is stored as meant.
add_test(NAME test_import_windows_text_real_window COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/windows_text_real_window.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_import_windows_text_real_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
