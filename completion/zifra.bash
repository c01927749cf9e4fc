# bash completion of the tool zifra. The commands and each command's options
# are taken from the tool's own --help, so the completion knows every
# option of the zifra it completes for; the values of options are the
# words the tool takes.

_zifra_values() {
    case $1 in
        --from) echo "auto line grid text" ;;
        --to) echo "line grid text" ;;
        --symbols) echo "1 0 hex letters auto" ;;
        --size) echo "6 9 12 16 25" ;;
        --boxes) echo "3x2 2x3 4x3 3x4" ;;
    esac
}

_zifra() {
    local tool=${COMP_WORDS[0]} cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        local commands
        commands=$("$tool" --help 2>/dev/null | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p')
        mapfile -t COMPREPLY < <(compgen -W "$commands --help --version" -- "$cur")
        return
    fi
    local help
    help=$("$tool" "${COMP_WORDS[1]}" --help 2>/dev/null)
    # An option that takes a value: its words, or none for a number.
    if [[ $prev == -* ]] && grep -qE -- "(^|[ ,])$prev( |, --[a-z-]+ )[A-Za-z]" <<<"$help"; then
        mapfile -t COMPREPLY < <(compgen -W "$(_zifra_values "$prev")" -- "$cur")
        return
    fi
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u)" -- "$cur")
        return
    fi
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}

complete -o filenames -F _zifra zifra
