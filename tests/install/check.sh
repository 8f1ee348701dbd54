# The check helper of the install tests: prints PASS or FAIL for each check and counts the
# failures in $failures. Sourced by install_check.sh and deb_check.sh.
failures=0
check() {  # check WHAT COMMAND...
  local what=$1; shift
  if "$@"; then echo "PASS $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}
