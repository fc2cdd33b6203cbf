# Each layer sees only the headers it may use. glintra_layer_headers(target folder) makes the
# headers under src/<folder> reachable as "<folder>/..." through an include root of the
# target's own in the build tree, which holds nothing else of src/. So the core cannot
# include the platform layer, and the platform layer cannot include the program: such an
# include fails to compile, as does a link to a layer above.
function(glintra_layer_headers target folder)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# A relative include ("../x.h") reaches past the include roots above, so the build refuses
# one anywhere in the tree.
function(glintra_reject_relative_includes)
  foreach(folder src tests bench fuzz tools)
    file(GLOB_RECURSE files ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    foreach(file ${files})
      file(STRINGS ${file} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]\\.\\./")
      if(hits)
        file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${file})
        message(FATAL_ERROR "${shown}: a relative include reaches past the layers: ${hits}")
      endif()
    endforeach()
  endforeach()
endfunction()
glintra_reject_relative_includes()
