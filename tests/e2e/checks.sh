# Counting checks for the end-to-end scripts: `check NAME COMMAND...` runs the command and
# counts it as passed or failed; `checks_summary` prints the tally and fails if any failed.
passed=0
failed=0

check() {
    local name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok   $name"
    else
        failed=$((failed + 1))
        echo "FAIL $name"
    fi
}

checks_summary() {
    echo "$passed passed, $failed failed"
    [[ $failed -eq 0 ]]
}
