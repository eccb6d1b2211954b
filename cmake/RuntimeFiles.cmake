# SPDX-License-Identifier: GPL-3.0-or-later
# zorvane_runtime_files(target folder)
# A target that puts beside the programs in <folder> what an installation
# keeps beside the application: the video preview and text reader plugins,
# palette.png and the compiled translations in languages/. Test and benchmark programs that
# load them depend on it; the product build itself never writes there.
function(zorvane_runtime_files target folder)
  set(commands
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/languages
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:zorvane_videoplayer>
      $<TARGET_FILE:zorvane_recognition_engine> ${folder}/
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/resources/palette.png
      ${folder}/)
  if(ZORVANE_QM_FILES)
    list(APPEND commands
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZORVANE_QM_FILES} ${folder}/languages/)
  endif()
  add_custom_target(${target} ${commands} VERBATIM)
  add_dependencies(${target} zorvane_videoplayer zorvane_recognition_engine)
  if(TARGET zorvane_translations)
    add_dependencies(${target} zorvane_translations)
  endif()
endfunction()
