set(BRN_CALC_FIXTURE ${CMAKE_CURRENT_LIST_DIR}/CalcFixture.h ${CMAKE_CURRENT_LIST_DIR}/CalcFixture.cpp)
brn_add_test(test_calc_loadings SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_calc_loadings.cpp ${BRN_CALC_FIXTURE})
brn_add_test(test_calc_totals SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_calc_totals.cpp ${BRN_CALC_FIXTURE})
brn_add_test(test_calc_finite SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_calc_finite.cpp ${BRN_CALC_FIXTURE})
