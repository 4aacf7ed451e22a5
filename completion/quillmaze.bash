# bash completion for quillmaze: the commands, each command's options, and the files each
# place takes (puzzles .qmz, word lists .txt, pictures .png, pages .pdf).
_quillmaze()
{
    local cur prev words cword
    _init_completion || return

    local commands='info grid render print new help'
    if ((cword == 1)); then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W '--help --version --' -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$commands" -- "$cur"))
            _filedir qmz
        fi
        return
    fi

    local command=${words[1]} options
    case $command in
        --) ((cword == 2)) && _filedir qmz; return ;;
        info) ((cword == 2)) && _filedir qmz; return ;;
        grid) options='--seed' ;;
        render) options='-o --seed --key --zoom' ;;
        print) options='-o --copies --key --solution --layout --seed --paper --strict' ;;
        new) options='-o --force --strict --size --directions --title --lower-case' ;;
        help) ((cword == 2)) && COMPREPLY=($(compgen -W 'info grid render print new' -- "$cur")); return ;;
        *) return ;;
    esac

    case $prev in
        --seed | --copies | --zoom | --title | --size) return ;;
        --directions)
            COMPREPLY=($(compgen -W 'all up up-right right down-right down down-left left up-left' -- "$cur"))
            return
            ;;
        --paper)
            COMPREPLY=($(compgen -W 'a4 letter' -- "$cur"))
            return
            ;;
        -o)
            case $command in
                render) _filedir png ;;
                print) _filedir pdf ;;
                new) _filedir qmz ;;
            esac
            return
            ;;
    esac

    # What is still to be given: each option once, and the one file.
    local i word file=''
    for ((i = 2; i < cword; i++)); do
        word=${words[i]}
        case $word in
            -o | --seed | --copies | --paper | --zoom | --directions | --title) ((i++)) ;;
            -*) ;;
            *) file=$word ;;
        esac
        [[ $word == -* ]] && options=" $options " && options=${options/ $word / }
    done

    if [[ $cur == -* || -n $file ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    elif [[ $command == new ]]; then
        _filedir txt
    else
        _filedir qmz
    fi
} &&
    complete -F _quillmaze quillmaze
