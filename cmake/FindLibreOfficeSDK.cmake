# Finds LibreOffice's SDK for C++ UNO programs: cppumaker, the base UNO headers and the UNO
# libraries, and the type registries the API headers are generated from.
#
#   LibreOfficeSDK_FOUND
#   LibreOfficeSDK_CPPUMAKER       the header generator
#   LibreOfficeSDK_INCLUDE_DIR     the base UNO headers (sal/, cppu/, com/sun/star/uno/ ...)
#   LibreOfficeSDK_TYPE_REGISTRIES the type registries of the URE and the office API
#   LibreOfficeSDK_PROGRAM_DIR     the office's program folder (fundamentalrc, soffice)
#   LibreOffice::UNO               an imported target: headers, definitions and libraries
#
# LIBREOFFICE_HOME (default /usr/lib/libreoffice) says where the office is installed.

set(LIBREOFFICE_HOME "/usr/lib/libreoffice" CACHE PATH "Where LibreOffice is installed")

find_program(LibreOfficeSDK_CPPUMAKER cppumaker PATHS ${LIBREOFFICE_HOME}/sdk/bin NO_DEFAULT_PATH)
find_path(LibreOfficeSDK_INCLUDE_DIR sal/config.h
  PATHS /usr/include/libreoffice ${LIBREOFFICE_HOME}/sdk/include)
find_path(LibreOfficeSDK_PROGRAM_DIR fundamentalrc PATHS ${LIBREOFFICE_HOME}/program NO_DEFAULT_PATH)
find_file(LibreOfficeSDK_URE_TYPES types.rdb PATHS ${LIBREOFFICE_HOME}/program NO_DEFAULT_PATH)
find_file(LibreOfficeSDK_OFFICE_TYPES offapi.rdb PATHS ${LIBREOFFICE_HOME}/program/types NO_DEFAULT_PATH)
set(LibreOfficeSDK_LIBRARIES)
foreach(name uno_cppuhelpergcc3 uno_cppu uno_sal uno_salhelpergcc3)
  find_library(LibreOfficeSDK_${name} ${name} PATHS ${LIBREOFFICE_HOME}/sdk/lib NO_DEFAULT_PATH)
  list(APPEND LibreOfficeSDK_LIBRARIES ${LibreOfficeSDK_${name}})
  list(APPEND LibreOfficeSDK_LIBRARY_VARS LibreOfficeSDK_${name})
endforeach()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(LibreOfficeSDK
  REQUIRED_VARS LibreOfficeSDK_CPPUMAKER LibreOfficeSDK_INCLUDE_DIR LibreOfficeSDK_PROGRAM_DIR
                LibreOfficeSDK_URE_TYPES LibreOfficeSDK_OFFICE_TYPES ${LibreOfficeSDK_LIBRARY_VARS})

if(LibreOfficeSDK_FOUND)
  set(LibreOfficeSDK_TYPE_REGISTRIES ${LibreOfficeSDK_URE_TYPES} ${LibreOfficeSDK_OFFICE_TYPES})
  if(NOT TARGET LibreOffice::UNO)
    add_library(LibreOffice::UNO INTERFACE IMPORTED)
    set_target_properties(LibreOffice::UNO PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES "${LibreOfficeSDK_INCLUDE_DIR}"
      INTERFACE_COMPILE_DEFINITIONS "LINUX;UNX;GCC;CPPU_ENV=gcc3"
      INTERFACE_LINK_LIBRARIES "${LibreOfficeSDK_LIBRARIES}")
  endif()
endif()
mark_as_advanced(LibreOfficeSDK_CPPUMAKER LibreOfficeSDK_INCLUDE_DIR LibreOfficeSDK_PROGRAM_DIR
                 LibreOfficeSDK_URE_TYPES LibreOfficeSDK_OFFICE_TYPES ${LibreOfficeSDK_LIBRARY_VARS})
