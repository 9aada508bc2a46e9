# Sourced by the scripts in bench/: make_titles N writes titles.txt in the
# folder it runs in, N generated titles of one to five words, the same ones
# every time, in code page 1250 with CR LF line ends.
make_titles() {
  local n="$1"
  awk -v n="$n" 'BEGIN {
    split("ljubav more srce pjesma zvijezda moja tvoja dalmacija zagreb vina sunce oblak vjetar rijeka tamburica kolo dan jutro lipa mladost kraj bijela crna zora tiho opet uvijek nikad", w, " ");
    srand(7);
    for (i = 0; i < n; i++) {
      k = 1 + int(rand() * 5); s = "";
      for (j = 0; j < k; j++) s = s (j ? " " : "") w[1 + int(rand() * 28)];
      printf "%s\r\n", s;
    }
  }' > titles.txt
}
