# Third-party packages, all from Debian 12.

find_package(Qt5 5.15 REQUIRED COMPONENTS
  Core Gui Widgets Network Concurrent OpenGL WebSockets TextToSpeech Multimedia
  Svg PrintSupport Test)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)
set(CMAKE_AUTOUIC OFF)

find_package(VTK 9.1 REQUIRED COMPONENTS
  CommonCore CommonDataModel CommonExecutionModel CommonMath CommonTransforms
  ImagingCore ImagingGeneral ImagingMath ImagingStatistics ImagingColor
  ImagingHybrid ImagingSources
  FiltersCore FiltersGeneral FiltersSources FiltersModeling FiltersGeometry
  RenderingCore RenderingOpenGL2 RenderingVolume RenderingVolumeOpenGL2
  RenderingImage RenderingAnnotation RenderingFreeType
  InteractionStyle InteractionWidgets InteractionImage
  GUISupportQt IOImage)

# The overlay texts ask the faces VTK draws with which characters they hold.
find_package(Freetype REQUIRED)
find_package(DCMTK REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(OPENJP2 REQUIRED IMPORTED_TARGET libopenjp2)

if(QD_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(QD_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Debian's DCMTK dictionary, copied beside the executable at build time.
find_file(QD_DCMTK_DICTIONARY dicom.dic
  PATHS /usr/share/libdcmtk17 /usr/share/dcmtk /usr/share/libdcmtk16
  NO_DEFAULT_PATH REQUIRED)
