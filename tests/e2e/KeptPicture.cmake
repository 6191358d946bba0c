# Runs the executable once per script in one clean folder (the runs share their data folder, as a
# game started again does), each run exiting cleanly, then compares one part of screenshots they left:
#   cmake -DAPP=... -DCOMPARE=picture_compare -DARGS=a|b -DSCRIPTS=one.txt|two.txt -DPAIRS=a.png,b.png|a.png,c.png
#         -DRECT=x|y|w|h -DWORKDIR=dir [-DRUN_TIMEOUT=seconds] -P KeptPicture.cmake
# Each pair must match within a PSNR of 40 dB and 0.1 % of pixels more than 32 levels off.
if(NOT RUN_TIMEOUT)
  set(RUN_TIMEOUT 60)
endif()
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
string(REPLACE "|" ";" args "${ARGS}")
string(REPLACE "|" ";" scripts "${SCRIPTS}")
foreach(script ${scripts})
  execute_process(COMMAND ${APP} ${args} --data-dir ${WORKDIR}/data --input-script ${script}
                  WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT ${RUN_TIMEOUT})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the run of ${script} ended with ${status}\n${out}${err}")
  endif()
endforeach()
string(REPLACE "|" ";" rect "${RECT}")
string(REPLACE "|" ";" pairs "${PAIRS}")
foreach(pair ${pairs})
  string(REPLACE "," ";" pictures "${pair}")
  list(GET pictures 0 a)
  list(GET pictures 1 b)
  execute_process(COMMAND ${COMPARE} ${WORKDIR}/${a} ${WORKDIR}/${b} 40 0.1 ${rect} RESULT_VARIABLE status
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${a} and ${b}: ${out}${err}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${b} does not show the car of ${a}")
  endif()
endforeach()
