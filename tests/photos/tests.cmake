set(BRN_PHOTO_FIXTURE ${CMAKE_CURRENT_LIST_DIR}/PhotoFixture.h ${CMAKE_CURRENT_LIST_DIR}/PhotoFixture.cpp)
brn_add_test(test_photo_choices SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_photo_choices.cpp ${BRN_PHOTO_FIXTURE})
brn_add_test(test_photo_accepted SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_photo_accepted.cpp ${BRN_PHOTO_FIXTURE})
brn_add_test(test_photo_images SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_photo_images.cpp ${BRN_PHOTO_FIXTURE})
brn_add_test(test_photo_examples SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_photo_examples.cpp)
add_dependencies(test_photo_examples brn_data)
brn_add_test(test_photo_windows UI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_photo_windows.cpp ${BRN_PHOTO_FIXTURE})
brn_add_test(test_photo_mainwindow UI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_photo_mainwindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../mainwin/MainWindowFixture.h ${CMAKE_CURRENT_LIST_DIR}/../mainwin/MainWindowFixture.cpp)
# A photo choice not accepted, in the built program's window, driven by xdotool.
add_test(NAME test_photos_pending_choice_real_window
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/pending_choice_real_window.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_photos_pending_choice_real_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1200)
# A value typed beside the photo dialog, and Duplicate Plot while a choice waits, in the
# built program's window, driven by xdotool.
add_test(NAME test_photos_typed_beside_choice_real_window
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/typed_beside_choice_real_window.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_photos_typed_beside_choice_real_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 400)
