# bash completion of qvinstall, qvstat and qvphone: their options as each program's
# --help lists them, the values of an option as the program itself lists them
# (qvinstall --values --set, qvstat --values --by), and file names. The same file
# serves all three; bash-completion loads it under each program's name.

# The options that "$1 --help" lists, one a word.
_qvtools_options() {
  "$1" --help 2>/dev/null | sed -n 's/^  \(-[a-zA-Z], \)\{0,1\}\(--[a-z][a-z-]*\).*/\1\2/p' | tr -d ','
}

_qvtools() {
  local prog=$1 line=${COMP_LINE:0:COMP_POINT}
  # The words as the program will get them: COMP_WORDS splits KEY=VALUE at the "=".
  local -a words
  read -r -a words <<<"$line"
  [[ -z $line || $line == *[[:space:]] ]] && words+=("")
  local cur=${words[-1]} prev=${words[-2]:-}
  COMPREPLY=()
  case $prev in
    --by | --set)
      local values
      values=$("$prog" --values "$prev" 2>/dev/null) || return 0
      local -a found
      mapfile -t found < <(compgen -W "$values" -- "$cur")
      # bash puts in place only the part after the word's last "=".
      if [[ $cur == *=* && $COMP_WORDBREAKS == *=* ]]; then
        found=("${found[@]#"${cur%=*}="}")
      fi
      local word
      for word in "${found[@]}"; do COMPREPLY+=("$(printf '%q' "$word")"); done
      [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
      return 0
      ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_qvtools_options "$prog")" -- "$cur")
    return 0
  fi
  compopt -o filenames 2>/dev/null
  mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}
complete -F _qvtools qvinstall qvstat qvphone
