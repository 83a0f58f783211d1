# velmora_add_child_directories(): adds every folder below the current source
# folder that has a CMakeLists.txt, in name order, so that a new test area,
# benchmark, tool or example needs no edit of its parent.
function(velmora_add_child_directories)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
