# Random sequences of the user's commands on the real main window, held against a record of
# what was typed and answered. Every build plays a few fixed seeds; scripts/sequences.sh
# plays random ones for a bounded time.
brn_add_test(test_command_sequences UI SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/sequence_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SequenceRun.h ${CMAKE_CURRENT_LIST_DIR}/SequenceRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnsweringDialogs.h ${CMAKE_CURRENT_LIST_DIR}/AnsweringDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserRecord.h ${CMAKE_CURRENT_LIST_DIR}/UserRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportChecks.h ${CMAKE_CURRENT_LIST_DIR}/ReportChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportNumbers.h ${CMAKE_CURRENT_LIST_DIR}/ReportNumbers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportInputs.h ${CMAKE_CURRENT_LIST_DIR}/ReportInputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintedCells.h ${CMAKE_CURRENT_LIST_DIR}/PrintedCells.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoredInventory.h ${CMAKE_CURRENT_LIST_DIR}/StoredInventory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlainSqlite.h ${CMAKE_CURRENT_LIST_DIR}/PlainSqlite.cpp)
target_link_libraries(test_command_sequences PRIVATE SQLite::SQLite3)
set_tests_properties(test_command_sequences PROPERTIES TIMEOUT 600
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
