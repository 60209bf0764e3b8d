# Fails when a folder of the platform layer includes a header of a service
# it does not link. The link dependencies catch calls across the line; this
# catches the includes that only borrow a type or a constant.
#
# The API is one header per service under pm/api/, gathered by pm/pm.h. A
# service includes the API headers of itself and of what it links, never
# the umbrella; the hosts (pm/test, pm/qt) show every service and take the
# umbrella. The application (shell/, resources/) includes nothing of the
# layer but pm/pm.h.
#
# Inside the window services the arrows point one way too:
#   dialogs/ -> controls/ -> the window core (pm/win/*)
# The core finds a control only through the class table (window_class.h)
# and the layer's class messages, so it includes neither folder; controls
# include no dialog.
# Run: cmake -DSOURCE_DIR=<project> -P cmake/CheckLayering.cmake
set(api_res  pm/api/base.h pm/api/resources.h)
set(api_dos  pm/api/base.h pm/api/kernel.h)
set(api_prf  pm/api/base.h pm/api/profile.h)
set(api_wp   ${api_res} ${api_dos} pm/api/workplace.h)
set(api_win  ${api_res} pm/api/win.h pm/api/dialogs.h pm/api/menus.h)
set(api_help ${api_win} ${api_dos} pm/api/help.h)

set(allowed_api  pm/api/base.h)
set(allowed_res  pm/res/ ${api_res})
set(allowed_dos  pm/dos/ pm/ascii.h ${api_dos})
set(allowed_prf  pm/prf/ ${api_prf})
set(allowed_wp   pm/wp/ pm/res/ pm/dos/ pm/ascii.h ${api_wp})
set(allowed_win  pm/win/ pm/res/ pm/host.h ${api_win})
set(allowed_help pm/help/ pm/win/ pm/dos/ pm/res/ pm/ascii.h ${api_help})
set(allowed_test pm/test/ pm/win/ pm/res/ pm/host.h pm/pm.h)
set(allowed_qt   pm/qt/ pm/win/ pm/dos/ pm/wp/ pm/help/ pm/host.h pm/pm.h)
set(allowed_app  pm/pm.h)
set(denied_win_core     pm/win/controls/ pm/win/dialogs/)
set(denied_win_controls pm/win/dialogs/)

# folder -> its sources; the layer's own headers at the top go with the
# service they belong to (host.h: the window services' seam).
set(folders api res dos prf wp win help test qt app)
set(globs_app "${SOURCE_DIR}/shell/*.h" "${SOURCE_DIR}/shell/*.cpp"
              "${SOURCE_DIR}/resources/*.h" "${SOURCE_DIR}/resources/*.cpp")

set(faults "")
foreach(folder IN LISTS folders)
  if(folder STREQUAL "app")
    file(GLOB_RECURSE sources ${globs_app})
  else()
    file(GLOB_RECURSE sources "${SOURCE_DIR}/pm/${folder}/*.h" "${SOURCE_DIR}/pm/${folder}/*.cpp")
  endif()
  if(folder STREQUAL "win")
    list(APPEND sources "${SOURCE_DIR}/pm/host.h")
  endif()
  foreach(source IN LISTS sources)
    # The part of the window services the source is in.
    set(denied "")
    if(folder STREQUAL "win")
      file(RELATIVE_PATH inside "${SOURCE_DIR}/pm/win" "${source}")
      if(inside MATCHES "^controls/")
        set(denied ${denied_win_controls})
      elseif(NOT inside MATCHES "^dialogs/")
        set(denied ${denied_win_core})
      endif()
    endif()
    file(STRINGS "${source}" includes REGEX "^#include \"pm/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      set(ok FALSE)
      foreach(prefix IN LISTS allowed_${folder})
        string(FIND "${header}" "${prefix}" at)
        if(at EQUAL 0)
          set(ok TRUE)
        endif()
      endforeach()
      foreach(prefix IN LISTS denied)
        string(FIND "${header}" "${prefix}" at)
        if(at EQUAL 0)
          set(ok FALSE)
        endif()
      endforeach()
      if(NOT ok)
        file(RELATIVE_PATH where "${SOURCE_DIR}" "${source}")
        string(APPEND faults "  ${where} includes ${header}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes across the platform layer's service lines:\n${faults}")
endif()
