#!/usr/bin/env bash
# The tool on a Windows whose ANSI code page is 1251 (ru_RU): Croatian letters
# typed and offered reach the files as code page 1250; "ж" is refused.
source "$(dirname "$0")/lib/harness.bash"
source "$(dirname "$0")/lib/code_page_session.bash"
code_page_session ru_RU.UTF-8 'ж'
