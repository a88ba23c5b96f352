# The subsystem libraries of the main program. Every library sees the folders of all
# subsystems; a folder includes only those below it (tests/layers checks it), and every
# one may read the editions' values in usbedition/edition.h.
set(VQ_INCLUDE_DIRS
    ${CMAKE_SOURCE_DIR}/store
    ${CMAKE_SOURCE_DIR}/link
    ${CMAKE_SOURCE_DIR}/model
    ${CMAKE_SOURCE_DIR}/editors
    ${CMAKE_SOURCE_DIR}/devices
    ${CMAKE_SOURCE_DIR}/models
    ${CMAKE_SOURCE_DIR}/app
    ${CMAKE_SOURCE_DIR}/usbedition)

set(VQ_SUBSYSTEMS "" CACHE INTERNAL "")

# Precompiled headers (VQ_PCH): one for the program's libraries and tools, one for the
# tests, each compiled once and reused by every target of its kind, which share its
# flags. Parsing Qt's headers is most of what compiling a source costs. The tests are
# compiled without optimisation: their time goes into the program's libraries, which keep
# the build type's flags.
function(vq_add_precompiled_headers)
    add_library(vq_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/precompiled.cpp)
    target_link_libraries(vq_pch PRIVATE Qt5::Widgets Qt5::Network)
    target_precompile_headers(vq_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/precompiled.h)
    add_library(vq_testpch OBJECT ${CMAKE_SOURCE_DIR}/cmake/precompiled.cpp)
    target_link_libraries(vq_testpch PRIVATE Qt5::Widgets Qt5::Network Qt5::Test)
    target_compile_options(vq_testpch PRIVATE -O0)
    target_precompile_headers(vq_testpch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/precompiledtests.h)
endfunction()

# vq_precompiled(TARGET [TESTS]): TARGET reuses the program's or the tests' precompiled
# header, where the build has them. Not for the moc output of the target's headers,
# which is small (often empty) and would cost more in loading the header than it saves.
function(vq_precompiled target)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    if(ARGV1 STREQUAL "TESTS")
        if(TARGET vq_testpch)
            target_precompile_headers(${target} REUSE_FROM vq_testpch)
        endif()
        target_compile_options(${target} PRIVATE -O0)
    elseif(TARGET vq_pch)
        target_precompile_headers(${target} REUSE_FROM vq_pch)
    endif()
endfunction()

# vq_layer_library(TARGET LAYERS src...): one static library of a layer, on top of the
# libraries already in the list named LAYERS (the layers below, which it links), and
# added to it.
function(vq_layer_library target layers)
    add_library(${target} STATIC ${ARGN})
    target_include_directories(${target} PUBLIC ${VQ_INCLUDE_DIRS}
        ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/include)
    target_link_libraries(${target} PUBLIC ${${layers}}
        Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network PkgConfig::LIBUSB)
    vq_precompiled(${target})
    set(${layers} ${${layers}} ${target} CACHE INTERNAL "")
endfunction()

# vq_library(NAME src... [MAIN_ONLY src...]): one subsystem library of the main program.
# The sources after MAIN_ONLY are the main program's alone; the others are kept, so that
# the USB-only edition can compile them a second time.
function(vq_library name)
    cmake_parse_arguments(L "" "" "MAIN_ONLY" ${ARGN})
    vq_layer_library(${name} VQ_SUBSYSTEMS ${L_UNPARSED_ARGUMENTS} ${L_MAIN_ONLY})
    set(sources ${L_UNPARSED_ARGUMENTS})
    list(TRANSFORM sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    set_property(GLOBAL PROPERTY VQ_SOURCES_${name} ${sources})
endfunction()

# vq_edition_library(NAME [src...]): the USB-only edition's copy of a subsystem library,
# compiled from the same sources with VQ_USB_EDITION; the main program's own parts stay
# out, and the edition's own sources (src..., in usbedition/) take their place. Made in
# the main program's order, so that each links the edition's layers below it.
set(VQ_USB_SUBSYSTEMS "" CACHE INTERNAL "")
function(vq_edition_library name)
    get_property(sources GLOBAL PROPERTY VQ_SOURCES_${name})
    set(own ${ARGN})
    list(TRANSFORM own PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    vq_layer_library(${name}_usb VQ_USB_SUBSYSTEMS ${sources} ${own})
    target_compile_definitions(${name}_usb PUBLIC VQ_USB_EDITION)
endfunction()

# vq_link_subsystems(TARGET [LAYERS]): links a program or test with every subsystem
# library (of the list named LAYERS, the main program's unless told) and the built-in
# resources. Each library links those below it, so the linker reads them top down in
# one pass.
function(vq_link_subsystems target)
    set(layers VQ_SUBSYSTEMS)
    if(ARGC GREATER 1)
        set(layers ${ARGV1})
    endif()
    set(libs ${${layers}})
    list(REVERSE libs)
    target_link_libraries(${target} PRIVATE ${libs} vq_resources)
endfunction()

# vq_link_edition(TARGET): as vq_link_subsystems, with the USB-only edition's libraries.
function(vq_link_edition target)
    vq_link_subsystems(${target} VQ_USB_SUBSYSTEMS)
endfunction()
