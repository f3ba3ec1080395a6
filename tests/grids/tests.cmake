set(BRN_GRID_FIXTURE ${CMAKE_CURRENT_LIST_DIR}/GridFixture.h ${CMAKE_CURRENT_LIST_DIR}/GridFixture.cpp)
brn_add_test(test_plotrows SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_plotrows.cpp ${BRN_GRID_FIXTURE})
brn_add_test(test_piecerows SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_piecerows.cpp ${BRN_GRID_FIXTURE})
brn_add_test(test_gridwidgets SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_gridwidgets.cpp ${BRN_GRID_FIXTURE} UI)
brn_add_test(test_grids_window UI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_grids_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../mainwin/MainWindowFixture.h ${CMAKE_CURRENT_LIST_DIR}/../mainwin/MainWindowFixture.cpp)
# Numbers typed and pasted into the grids under desktops whose decimal separator is the comma
# or the period: Qt takes the locale from LC_ALL itself.
foreach(desktop de_DE en_GB en_US)
  add_test(NAME test_gridwidgets_${desktop} COMMAND test_gridwidgets numbersOfTheDesktop)
  set_tests_properties(test_gridwidgets_${desktop} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=${desktop}.UTF-8" TIMEOUT 300)
endforeach()
# Undo after a number entered with the desktop's decimal separator, in a grid cell and a box,
# under desktops whose separator is the comma or the period.
foreach(desktop de_DE fr_FR en_US)
  add_test(NAME test_grids_window_${desktop} COMMAND test_grids_window undoAfterTheDecimalSeparator)
  set_tests_properties(test_grids_window_${desktop} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=${desktop}.UTF-8" TIMEOUT 300)
endforeach()
