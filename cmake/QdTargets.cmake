# Helpers that declare the project's libraries, programs and tests alike.

# The heavy third-party headers, precompiled once per target that uses them.
set(QD_PCH_QT <QtCore> <QtGui> <QtWidgets>)
set(QD_PCH_QTCORE <QtCore> <QtGui>)
set(QD_PCH_DCMTK
  <dcmtk/config/osconfig.h> <dcmtk/dcmdata/dctk.h>)
set(QD_PCH_VTK
  <vtkSmartPointer.h> <vtkImageData.h> <vtkRenderer.h> <vtkRenderWindow.h>)

# qd_library(NAME [PCH QT DCMTK VTK] [LIBS ...] [ONLY regex ...] [EXCLUDE regex ...])
# One static library per top-level folder; sources are the .cpp/.h files of
# the folder tree (new files are picked up at the next build). ONLY keeps the
# files whose path matches one of its expressions (a folder's widgets in a
# target of their own), EXCLUDE leaves out the matching ones.
function(qd_library name)
  cmake_parse_arguments(ARG "" "" "PCH;LIBS;EXCLUDE;ONLY" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(ARG_ONLY)
    list(JOIN ARG_ONLY "|" only)
    list(FILTER srcs INCLUDE REGEX "${only}")
  endif()
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  list(FILTER srcs INCLUDE REGEX "\\.(cpp|h|qrc)$")
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    # A folder whose code has not arrived yet still links for its users.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  qd_precompile(${name} ${ARG_PCH})
endfunction()

# qd_precompile(TARGET QT DCMTK VTK ...)
function(qd_precompile target)
  set(headers)
  foreach(kind IN LISTS ARGN)
    list(APPEND headers ${QD_PCH_${kind}})
  endforeach()
  if(headers)
    target_precompile_headers(${target} PRIVATE ${headers})
  endif()
endfunction()

# qd_test_folder(NAME LIBS ...): the tests of one library, one program from
# the folder's *_test.cpp files, and one from its *_gltest.cpp files for the
# tests that draw with OpenGL (run on Xvfb).
function(qd_test_folder name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB_RECURSE gltests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_gltest.cpp)
  if(tests)
    qd_test(${name} SOURCES ${tests} LIBS ${ARG_LIBS})
  endif()
  if(gltests)
    qd_test(${name}_gl SOURCES ${gltests} LIBS ${ARG_LIBS} GL)
  endif()
endfunction()

# qd_copy_dicom_dictionary(DIR): the start-up looks for "dcmtk/dicom.dic"
# beside the executable.
function(qd_copy_dicom_dictionary dir)
  file(MAKE_DIRECTORY ${dir}/dcmtk)
  configure_file(${QD_DCMTK_DICTIONARY} ${dir}/dcmtk/dicom.dic COPYONLY)
endfunction()
