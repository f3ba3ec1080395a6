brn_add_test(test_structureconversion SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_structureconversion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OlderInventories.h ${CMAKE_CURRENT_LIST_DIR}/OlderInventories.cpp)
brn_add_test(test_version2repairs SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_version2repairs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OlderInventories.h ${CMAKE_CURRENT_LIST_DIR}/OlderInventories.cpp)
brn_add_test(test_speciescodes SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_speciescodes.cpp)
brn_add_test(test_olderinventoryopen SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/test_olderinventoryopen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OlderInventories.h ${CMAKE_CURRENT_LIST_DIR}/OlderInventories.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../inventory/InventoryFixtures.h ${CMAKE_CURRENT_LIST_DIR}/../inventory/InventoryFixtures.cpp)
# A run killed while it converts: at a chosen file it makes, where files have names from the start.
add_dependencies(test_olderinventoryopen brn_fail_tmpfile)
target_compile_definitions(test_olderinventoryopen PRIVATE BRN_FAIL_TMPFILE="$<TARGET_FILE:brn_fail_tmpfile>")
