# fish completion of qvinstall, qvstat and qvphone: their options as each program's
# --help lists them, the values of an option as the program itself lists them
# (qvinstall --values --set, qvstat --values --by), and file names. The same file is
# installed under each program's name.

function __qvtools_options --argument-names prog
    $prog --help 2>/dev/null | string match -r -g '^  (?:-[a-zA-Z], )?(--[a-z][a-z-]*)'
    $prog --help 2>/dev/null | string match -r -g '^  (-[a-zA-Z]),'
end

function __qvtools_after --argument-names option
    set -l tokens (commandline -opc)
    test (count $tokens) -ge 2; and test "$tokens[-1]" = $option
end

for prog in qvinstall qvstat qvphone
    complete -c $prog -n "string match -q -- '-*' (commandline -ct)" -f -a "(__qvtools_options $prog)"
end
complete -c qvstat -n '__qvtools_after --by' -f -a '(qvstat --values --by)'
complete -c qvinstall -n '__qvtools_after --set' -f -a '(qvinstall --values --set)'
