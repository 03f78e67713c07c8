# The sanitizer builds: every target under AddressSanitizer and UndefinedBehaviorSanitizer, or
# under ThreadSanitizer, any finding fatal. The fuzz targets add libFuzzer's coverage, which needs
# clang; the ordinary build (none of the options) keeps its flags.
option(VANTOREL_SANITIZE "Build under AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VANTOREL_FUZZ "Build the libFuzzer targets (clang; implies VANTOREL_SANITIZE)" OFF)
option(VANTOREL_TSAN "Build under ThreadSanitizer" OFF)

if(VANTOREL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "The fuzz targets need clang: configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    set(VANTOREL_SANITIZE ON)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(VANTOREL_SANITIZE AND VANTOREL_TSAN)
    message(FATAL_ERROR "ThreadSanitizer cannot share a build with AddressSanitizer")
endif()
if(VANTOREL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
if(VANTOREL_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
