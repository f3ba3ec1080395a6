set(BRN_CHART_FIXTURE ${CMAKE_CURRENT_LIST_DIR}/ChartFixture.h ${CMAKE_CURRENT_LIST_DIR}/ChartFixture.cpp)
brn_add_test(test_chart_content SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_chart_content.cpp ${BRN_CHART_FIXTURE})
brn_add_test(test_chart_views SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_chart_views.cpp ${BRN_CHART_FIXTURE} UI)
brn_add_test(test_chart_class_captions SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_chart_class_captions.cpp ${BRN_CHART_FIXTURE} UI)
