# Fuzz targets, each with a seed corpus. Every build replays the corpus as a test (a crash
# found by fuzzing stays a seed, so it stays mended); a BRN_FUZZ build (clang) also makes
# the libFuzzer executables that scripts/fuzz.sh runs.
function(brn_add_fuzz_target name source)
  set(corpus ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/corpus/${name})
  set(source ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${source})

  add_executable(test_fuzz_${name} ${source} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CorpusReplay.cpp)
  target_link_libraries(test_fuzz_${name} PRIVATE brn_test_support)
  set_target_properties(test_fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME test_fuzz_${name} COMMAND test_fuzz_${name} ${corpus})
  set_tests_properties(test_fuzz_${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT 300)

  if(BRN_FUZZ)
    add_executable(fuzz_${name} ${source})
    target_link_libraries(fuzz_${name} PRIVATE brn_test_support)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  endif()
endfunction()

brn_add_fuzz_target(import_file FuzzImportFile.cpp)
brn_add_fuzz_target(open_inventory FuzzOpenInventory.cpp)
