brn_add_test(test_mainwin_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_mainwin_rules.cpp)
brn_add_test(test_mainwin_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_mainwin_layout.cpp)
brn_add_test(test_mainwindow UI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_mainwindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowFixture.h ${CMAKE_CURRENT_LIST_DIR}/MainWindowFixture.cpp)
