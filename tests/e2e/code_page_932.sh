#!/usr/bin/env bash
# The tool on a Windows whose ANSI code page is 932 (ja_JP): Croatian letters
# typed and offered reach the files as code page 1250; "ñ" is refused.
source "$(dirname "$0")/lib/harness.bash"
source "$(dirname "$0")/lib/code_page_session.bash"
code_page_session ja_JP.UTF-8 'ñ'
