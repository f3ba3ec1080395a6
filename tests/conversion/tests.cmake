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
