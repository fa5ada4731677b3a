# Toolchain-wide settings shared by every target of the project.

find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Charts PrintSupport Test DBus)
# Saved passwords go to the desktop's secret service.
find_package(Qt6Keychain REQUIRED)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(OpenSSL REQUIRED)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

add_compile_definitions(QT_NO_CAST_FROM_ASCII QT_NO_FOREACH QT_USE_QSTRINGBUILDER)

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Precompiled headers must not carry a time stamp, or ccache never hits.
    add_compile_options(-Xclang -fno-pch-timestamp)
endif()
add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# Packed relative relocations: the loader reads a few KiB instead of hundreds to relocate a
# program, which starts sooner and in less memory.
include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" KORVEL_HAVE_PACKED_RELOCATIONS)
if(KORVEL_HAVE_PACKED_RELOCATIONS)
    add_link_options(LINKER:-z,pack-relative-relocs)
endif()

# Optimised builds link with lld and place the functions that start-up runs next to each other
# (cmake/StartupOrder.txt, written by scripts/startup-order). Starting then maps a few hundred KiB
# of the program's code instead of most of it, since the kernel maps code around every page the
# program touches. A function missing from the list only lands elsewhere; nothing breaks. This
# needs a section per function, which also lets the linker drop what nothing reaches. lld 16 is
# the first here that packs relocations the way the C library checks for.
find_program(KORVEL_LLD ld.lld PATHS /usr/lib/llvm-16/bin NO_DEFAULT_PATH)
if(KORVEL_LLD AND KORVEL_HAVE_PACKED_RELOCATIONS)
    get_filename_component(_korvel_lld_dir ${KORVEL_LLD} DIRECTORY)
    set(_korvel_optimised $<NOT:$<CONFIG:Debug>>)
    add_compile_options($<${_korvel_optimised}:-ffunction-sections>
                        $<${_korvel_optimised}:-fdata-sections>)
    add_link_options(
        $<${_korvel_optimised}:-B${_korvel_lld_dir}>
        $<${_korvel_optimised}:-fuse-ld=lld>
        $<${_korvel_optimised}:LINKER:--gc-sections>
        $<${_korvel_optimised}:LINKER:--symbol-ordering-file=${CMAKE_CURRENT_LIST_DIR}/StartupOrder.txt>
        $<${_korvel_optimised}:LINKER:--no-warn-symbol-ordering>)
endif()

if(KORVEL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(KORVEL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "KORVEL_FUZZ needs clang")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The subsystem libraries, lowest first. Each one links only those before it.
set(KORVEL_LAYERS foundation services worksheet charts dialogs workbench editors visual)

set(KORVEL_PCH
    <QtCore/QObject>
    <QtCore/QString>
    <QtCore/QStringList>
    <QtCore/QList>
    <QtCore/QHash>
    <QtCore/QMap>
    <QtCore/QVariant>
    <QtCore/QPointer>
    <QtGui/QColor>
    <QtWidgets/QWidget>
    <memory>
    <vector>
    <variant>
    <optional>)

# The Qt modules every library uses; a library that needs more names them in KORVEL_LAYER_QT_LIBS,
# so that a program links only the modules of the libraries it uses.
set(KORVEL_QT_LIBS Qt6::Core Qt6::Gui Qt6::Widgets)
set(KORVEL_LAYER_QT_LIBS_services Qt6::PrintSupport)
# Qt Charts is used only by the business chart's plot, a module loaded with the first chart
# (src/CMakeLists.txt); modules go to one folder, where every program of the build finds them.
set(KORVEL_MODULE_DIR ${CMAKE_BINARY_DIR}/modules)
