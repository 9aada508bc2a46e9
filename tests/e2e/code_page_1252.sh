#!/usr/bin/env bash
# The tool on a Windows whose ANSI code page is 1252 (en_US): Croatian letters
# typed and offered reach the files as code page 1250; "ø" is refused.
source "$(dirname "$0")/lib/harness.bash"
source "$(dirname "$0")/lib/code_page_session.bash"
code_page_session en_US.UTF-8 'ø'
