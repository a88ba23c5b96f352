# The subsystem libraries of the main program. Every library sees the folders of all
# subsystems; a folder includes only those below it (tests/layers checks it), and every
# one may read the editions' values in usbedition/edition.h.
set(VQ_INCLUDE_DIRS
    ${CMAKE_SOURCE_DIR}/store
    ${CMAKE_SOURCE_DIR}/link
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

# vq_library(NAME src...): one static subsystem library of the main program. Its sources
# are kept, so that the USB-only edition can compile them a second time.
function(vq_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${VQ_INCLUDE_DIRS}
        ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/include)
    target_link_libraries(${name} PUBLIC
        Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network PkgConfig::LIBUSB)
    vq_precompiled(${name})
    set(VQ_SUBSYSTEMS ${VQ_SUBSYSTEMS} ${name} CACHE INTERNAL "")
    set(sources ${ARGN})
    list(TRANSFORM sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    set_property(GLOBAL PROPERTY VQ_SOURCES_${name} ${sources})
endfunction()

# vq_edition_library(NAME [src...]): the USB-only edition's copy of a subsystem library,
# compiled from the same sources with VQ_USB_EDITION; the main program's own parts stay
# out, and the edition's own sources (src..., in usbedition/) take their place.
set(VQ_USB_SUBSYSTEMS "" CACHE INTERNAL "")
set(VQ_MAIN_ONLY_SOURCES
    "/(devio|tcpio|tcpbuffer|usbioannounce|devesprelay|parm32|maindialoglinks)\\.")
function(vq_edition_library name)
    get_property(sources GLOBAL PROPERTY VQ_SOURCES_${name})
    list(FILTER sources EXCLUDE REGEX "${VQ_MAIN_ONLY_SOURCES}")
    set(own ${ARGN})
    list(TRANSFORM own PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    add_library(${name}_usb STATIC ${sources} ${own})
    target_compile_definitions(${name}_usb PUBLIC VQ_USB_EDITION)
    target_include_directories(${name}_usb PUBLIC ${VQ_INCLUDE_DIRS}
        ${CMAKE_CURRENT_BINARY_DIR}/${name}_usb_autogen/include)
    target_link_libraries(${name}_usb PUBLIC
        Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network PkgConfig::LIBUSB)
    vq_precompiled(${name}_usb)
    set(VQ_USB_SUBSYSTEMS ${VQ_USB_SUBSYSTEMS} ${name}_usb CACHE INTERNAL "")
endfunction()

# vq_link_subsystems(TARGET): links a program or test with every subsystem library and
# the built-in resources. The libraries call each other in a cycle, so the linker
# rescans them as a group.
function(vq_link_subsystems target)
    string(REPLACE ";" "," libs "${VQ_SUBSYSTEMS}")
    target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${libs}>" vq_resources)
endfunction()

# vq_link_edition(TARGET): as vq_link_subsystems, with the USB-only edition's libraries.
function(vq_link_edition target)
    string(REPLACE ";" "," libs "${VQ_USB_SUBSYSTEMS}")
    target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${libs}>" vq_resources)
endfunction()
