# tavik_layer(TARGET FOLDER SOURCES file... LINKS target...)
#
# One static library per layer of the core. Sources include headers by their
# layer folder ("catalogue/discovery.h"), and a layer's folder is reachable only
# through an include folder in the build tree that holds a link to that one
# folder. A library therefore sees its own headers and those of the libraries
# it links, nothing else: an include of a higher layer fails to compile.
# Links are PRIVATE, so a layer does not hand its own dependencies on to the
# layers above; each names the layers it uses.
function(tavik_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES;LINKS")
  set(view ${CMAKE_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${view})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  list(TRANSFORM arg_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/${folder}/)
  add_library(${target} STATIC ${arg_SOURCES})
  target_include_directories(${target} PUBLIC ${view})
  target_link_libraries(${target} PRIVATE ${arg_LINKS})
endfunction()
