# Compiler settings shared by every target.

find_program(QD_CCACHE ccache)
if(QD_CCACHE)
  # The cache lives outside the clone (CCACHE_DIR, set by the project's
  # scripts); CCACHE_BASEDIR makes hits work across clones in other folders.
  set(CMAKE_C_COMPILER_LAUNCHER ${QD_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QD_CCACHE})
endif()

add_compile_options(-Wall -Wextra)
add_compile_definitions(
  QT_DISABLE_DEPRECATED_BEFORE=0x050F00
)

