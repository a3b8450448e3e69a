# Helpers that declare the project's libraries, programs and tests alike.

# The heavy third-party headers, precompiled once per target that uses them.
set(QD_PCH_QT <QtCore> <QtGui> <QtWidgets>)
set(QD_PCH_DCMTK
  <dcmtk/config/osconfig.h> <dcmtk/dcmdata/dctk.h>)
set(QD_PCH_VTK
  <vtkSmartPointer.h> <vtkImageData.h> <vtkRenderer.h> <vtkRenderWindow.h>)

# qd_library(NAME [PCH QT DCMTK VTK] [LIBS ...])
# One static library per top-level folder; sources are the .cpp/.h files of
# the folder tree (new files are picked up at the next build).
function(qd_library name)
  cmake_parse_arguments(ARG "" "" "PCH;LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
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

# qd_copy_dicom_dictionary(DIR): the start-up looks for "dcmtk/dicom.dic"
# beside the executable.
function(qd_copy_dicom_dictionary dir)
  file(MAKE_DIRECTORY ${dir}/dcmtk)
  configure_file(${QD_DCMTK_DICTIONARY} ${dir}/dcmtk/dicom.dic COPYONLY)
endfunction()
