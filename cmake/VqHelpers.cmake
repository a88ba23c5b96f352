# The subsystem libraries of the main program. Every library sees the folders of all
# subsystems, since headers refer to each other across them.
set(VQ_INCLUDE_DIRS
    ${CMAKE_SOURCE_DIR}/store
    ${CMAKE_SOURCE_DIR}/link
    ${CMAKE_SOURCE_DIR}/editors
    ${CMAKE_SOURCE_DIR}/devices
    ${CMAKE_SOURCE_DIR}/models
    ${CMAKE_SOURCE_DIR}/app)

set(VQ_SUBSYSTEMS "" CACHE INTERNAL "")

# vq_library(NAME src...): one static subsystem library of the main program.
function(vq_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${VQ_INCLUDE_DIRS}
        ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/include)
    target_link_libraries(${name} PUBLIC
        Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network PkgConfig::LIBUSB)
    set(VQ_SUBSYSTEMS ${VQ_SUBSYSTEMS} ${name} CACHE INTERNAL "")
endfunction()

# vq_link_subsystems(TARGET): links a program or test with every subsystem library and
# the built-in resources. The libraries call each other in a cycle, so the linker
# rescans them as a group.
function(vq_link_subsystems target)
    string(REPLACE ";" "," libs "${VQ_SUBSYSTEMS}")
    target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${libs}>" vq_resources)
endfunction()
