// Resource ids of the window tests' dialog templates.
#pragma once

#define IDD_FRAMEWORK 100
#define IDD_DROPDOWN_HOST 101
#define IDC_TEST_EDIT 1000
#define IDC_TEST_THROW 1001
#define IDC_TEST_LIST 1002
