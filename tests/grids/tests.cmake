set(BRN_GRID_FIXTURE ${CMAKE_CURRENT_LIST_DIR}/GridFixture.h ${CMAKE_CURRENT_LIST_DIR}/GridFixture.cpp)
brn_add_test(test_plotrows SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_plotrows.cpp ${BRN_GRID_FIXTURE})
brn_add_test(test_piecerows SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_piecerows.cpp ${BRN_GRID_FIXTURE})
brn_add_test(test_gridwidgets SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_gridwidgets.cpp ${BRN_GRID_FIXTURE} UI)
brn_add_test(test_grids_window UI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_grids_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../mainwin/MainWindowFixture.h ${CMAKE_CURRENT_LIST_DIR}/../mainwin/MainWindowFixture.cpp)
