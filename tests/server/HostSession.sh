#!/bin/sh
# The server on a catalogue folder, driven by ard-host, for the Xvfb test. It starts the server
# ($ARD_SERVER_EXE --catalogs $ARD_SAMPLE_DIR --service $ARD_SERVICE), sends LoadCatDoc (or the ard-host
# command in $ARD_FIRST_COMMAND) until the server answers, prints what it answered and READY. Then each line "run ARGS" from standard input runs
# "ard-host --service $ARD_SERVICE ARGS" in the background and prints "ANSWER <its output>" and
# "DONE <its exit status>" when it ends; any other line stops the server and ends the script.
"$ARD_SERVER_EXE" --catalogs "$ARD_SAMPLE_DIR" --service "$ARD_SERVICE" 2>"$ARD_SERVER_LOG" &
server=$!
tries=0
first=${ARD_FIRST_COMMAND:-'macro LoadCatDoc "" "" "$ARD_SAMPLE_DIR"'}
until answer=$(eval "\"\$ARD_HOST_EXE\" --service \"\$ARD_SERVICE\" $first" 2>/dev/null); do
    tries=$((tries + 1))
    if [ $tries -gt 150 ]; then
        echo "no server"
        kill $server
        exit 1
    fi
    sleep 0.1
done
echo "LOADED $answer"
echo READY
while read -r command args; do
    if [ "$command" != run ]; then break; fi
    (
        out=$(eval "\"\$ARD_HOST_EXE\" --service \"\$ARD_SERVICE\" $args")
        status=$?
        echo "ANSWER $out"
        echo "DONE $status"
    ) &
done
kill $server
wait $server
