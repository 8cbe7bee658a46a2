# Checks that every include of a project header names its layer
# ("worksheet/Worksheet.h") and that no layer includes one above it.
# Run: cmake -DROOT=<source folder> -P scripts/check-layers.cmake
# Prints each offending line and fails when there is one.
cmake_minimum_required(VERSION 3.20)

if(NOT ROOT)
  message(FATAL_ERROR "Give the source folder: -DROOT=...")
endif()

# What each layer of src/ may include besides itself, lowest layer first.
set(allowed_base "")
set(allowed_io "base")
set(allowed_worksheet "base;io")
set(allowed_casefile "base;io;worksheet")
set(allowed_pdf "base;io;worksheet")
set(allowed_updates "base;io;worksheet")
set(allowed_desktop "base;io")
set(allowed_form "base;io;worksheet;casefile;pdf")
set(allowed_app "base;io;worksheet;casefile;pdf;updates;desktop;form")
set(allowed_cli "base;io;worksheet;casefile;pdf;updates;form")
set(layers base io worksheet casefile pdf updates desktop form app cli)

# Every project header by its bare name, and the headers CMake writes.
set(headers "base/ProductVersion.h;pdf/TemplateKeys.h")
set(bare_names "ProductVersion.h;TemplateKeys.h")
file(GLOB folders RELATIVE ${ROOT}/src ${ROOT}/src/*)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY ${ROOT}/src/${folder} AND NOT folder IN_LIST layers)
    list(APPEND problems "src/${folder}: a folder that is not a layer; give it a place in scripts/check-layers.cmake")
  endif()
endforeach()
foreach(layer IN LISTS layers)
  file(GLOB layer_headers RELATIVE ${ROOT}/src/${layer} ${ROOT}/src/${layer}/*.h)
  foreach(header IN LISTS layer_headers)
    list(APPEND headers ${layer}/${header})
    list(APPEND bare_names ${header})
  endforeach()
endforeach()

function(includes_of file out)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" name "${line}")
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# Inside src/: a layer, then only the layers beneath it.
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/src/${layer}/*.h ${ROOT}/src/${layer}/*.cpp ${ROOT}/src/${layer}/*.h.in)
  foreach(source IN LISTS sources)
    includes_of(${ROOT}/${source} names)
    foreach(name IN LISTS names)
      string(REGEX MATCH "^[^/]+" target_layer "${name}")
      if(NOT name IN_LIST headers)
        list(APPEND problems "${source}: \"${name}\" is not a project header named by its layer")
      elseif(NOT target_layer STREQUAL layer AND NOT target_layer IN_LIST allowed_${layer})
        list(APPEND problems "${source}: \"${name}\" climbs from ${layer} to ${target_layer}")
      endif()
    endforeach()
  endforeach()
endforeach()

# Tests, tools and benchmarks may use any layer, but name it; their own
# headers beside them stay bare.
foreach(tree tests tools bench)
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${tree}/*.h ${ROOT}/${tree}/*.cpp)
  foreach(source IN LISTS sources)
    get_filename_component(folder ${ROOT}/${source} DIRECTORY)
    includes_of(${ROOT}/${source} names)
    foreach(name IN LISTS names)
      if(name IN_LIST bare_names AND NOT EXISTS ${folder}/${name})
        list(APPEND problems "${source}: \"${name}\" should name its layer")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  # One line each, unwrapped, so a test can match them.
  foreach(problem IN LISTS problems)
    message(NOTICE "${problem}")
  endforeach()
  message(FATAL_ERROR "Includes out of their layer: see above.")
endif()
