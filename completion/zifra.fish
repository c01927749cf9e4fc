# fish completion of the tool zifra. The commands and each command's options
# are taken from the tool's own --help, so the completion knows every
# option of the zifra it completes for; the values of options are the
# words the tool takes.

function __zifra_commands
    set -l tool (commandline -opc)[1]
    $tool --help 2>/dev/null | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z-]*\)  *\(.*\)/\1\t\2/p'
end

function __zifra_options
    set -l words (commandline -opc)
    $words[1] $words[2] --help 2>/dev/null | sed -n 's/^ *\(-[a-z], \)\{0,1\}--\([a-z][a-z-]*\)\( [A-Za-z]*\)\{0,1\}  *\(.*\)$/--\2\t\4/p'
end

complete -c zifra -f
complete -c zifra -n __fish_use_subcommand -a '(__zifra_commands)'
complete -c zifra -n 'not __fish_use_subcommand' -a '(__zifra_options)'
complete -c zifra -n 'not __fish_use_subcommand' -F
complete -c zifra -l from -x -a 'auto line grid text'
complete -c zifra -l to -x -a 'line grid text'
complete -c zifra -l symbols -x -a '1 0 hex letters auto'
complete -c zifra -l size -x -a '6 9 12 16 25'
complete -c zifra -l boxes -x -a '3x2 2x3 4x3 3x4'
