# Sourced by a shell test: what it expects of the main window, drawn from the program by
# test_tables (test_tables.cpp, named by CTest in JESSAMAR_TEST_TABLES): LISTED_SIZES,
# TABS_TO_RED_TAILED_LIST, TABS_TO_CLOSE and TABS_TO_HINT_BUTTON (each from the Goshawk list).
# shellcheck shell=bash
if ! tables=$("${JESSAMAR_TEST_TABLES:?not set: run the test through CTest}") || [ -z "$tables" ]; then
    echo "FAIL: test_tables could not tell what the main window offers" >&2
    exit 1
fi
eval "$tables"
